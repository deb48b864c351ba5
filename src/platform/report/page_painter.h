#pragma once

class Pagination;
class QPainter;
class RowStore;

// Paints one page, the same for preview and paper, in pixels at 96 dpi from the paper's corner. The pages
// must have been announced to the store.
void paintPage(QPainter &painter, RowStore &store, const Pagination &pages, int page);
