#pragma once

#include <functional>

// Lets the user interface show that the program waits for the database server, since the window can do
// nothing meanwhile. Waits nest; the indicator hears only the outermost one begin and end.
namespace server_wait {

void setIndicator(std::function<void(bool waiting)> indicator);

class Scope
{
public:
    Scope();
    Scope(const Scope &) = delete;
    ~Scope();
};

} // namespace server_wait
