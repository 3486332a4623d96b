/*
 * Keeps one set of output hooks in a function-local static that install replaces; print makes the
 * layouts before asking the window for its layout, and both calls do nothing until installed.
 */
#include "ListOutput.h"

namespace ListOutput {

namespace {
Hooks &hooks()
{
    static Hooks h;
    return h;
}
} // namespace

void install(Hooks h) { hooks() = std::move(h); }

bool print(const std::function<ListLayout *()> &layout, const ListPrint &job)
{
    const Hooks &h = hooks();
    if (!h.print)
        return false;
    if (h.makeLayouts)
        h.makeLayouts();
    ListLayout *l = layout();
    return l && h.print(l, job);
}

QString exportGrid(DbGrid *grid, const QString &notOpenText)
{
    return hooks().exportGrid ? hooks().exportGrid(grid, notOpenText) : QString();
}

} // namespace ListOutput
