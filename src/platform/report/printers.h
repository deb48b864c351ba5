#pragma once

#include "platform/report/paper.h"

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// The printers that can be chosen, and the printer and paper of this run. Tests script the installed
// printers through a Service of their own. To print, see platform/ui/printing.h.
namespace printers {

QString pdfOutput();     // the name under which PDF output is listed
QStringList names();     // the installed printers, then PDF output
QString systemDefault(); // the first of names(): PDF output where no printer is installed

// What the print system lists in one lookup, which waits one limit at most.
struct Listing {
    QStringList installed; // the system's default first
    QString systemDefault; // the one that the print system names as its default; empty where it names none
    QString failure;       // why nothing was listed, for the user; empty when the print system answered
};
Listing listing();

QString current();
QString chosen(); // the printer of the run where one was chosen, without asking the print system; else empty
// False, and nothing changes, for a name that is not listed.
bool choose(const QString &name);
// The printer of the run from now on, whether or not it is listed: printing to one that is missing fails with
// a message instead of going to another printer.
void insistOn(const QString &name);

// For definitions that name no paper size or orientation of their own. At first A4, upright.
Paper paper();
bool setPaper(const Paper &paper); // false for one that is not valid

// Paints a job's pages on the device it is given; false when painting failed.
using Painting = std::function<bool(QPagedPaintDevice &device)>;

class Service
{
public:
    virtual ~Service() = default;
    virtual QStringList installed() = 0; // the system's default first
    // Why the last listing of the installed printers came back empty-handed, for the user; empty when the
    // print system answered.
    virtual QString listingFailure() { return {}; }
    // One lookup. Where the service waits on a peer, it may be asked on a thread of its own.
    virtual Listing listing();
    // Whether listing() answers without waiting on a peer, so that a window can ask it on its own thread.
    virtual bool answersAtOnce() const { return true; }
    virtual std::unique_ptr<QPrinter> open(const QString &name) = 0;
    // Prints the pages on the printer. Empty once the print system has taken the whole job; else why not,
    // for the user. This one paints on what open() gives.
    virtual QString print(const QString &name, const QString &documentName, const Painting &paint);
    // Why the printer would not take a job now, for the user: missing, stopped, refusing jobs. Empty when
    // it would.
    virtual QString refusal(const QString &) { return {}; }
    // An answer in place of the set-up dialog; nothing shows the dialog.
    virtual std::optional<bool> answerSetUp() { return std::nullopt; }
};
Service &service();

// Waits on the window's thread while a job goes to the real print system on another, until `done` gives true;
// false where the user gave up first. The window layer sets one that paints and takes Esc; without it the
// thread simply waits.
using Waiting = std::function<bool(const QString &printer, const std::function<bool()> &done)>;
void setWaiting(Waiting wait);
// Null: the real printers. The run's printer and paper start afresh, and a print system that kept silent
// is asked again at once.
void setService(Service *service);

} // namespace printers
