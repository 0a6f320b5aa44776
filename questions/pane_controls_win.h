#pragma once
// The question pane's controls by id, recorded as the pane makes them. The
// judging, the score, the fill command and the re-layout find a control here
// in one step instead of having the system search the pane's hundreds of
// children for every id they read or write.

#include <windows.h>

#include <vector>

namespace varlo {

class PaneControls {
public:
    // Keeps `control` under `id`. Where several share an id (the text quiz's
    // number and prompt labels, the answer captions), the first one made is
    // the one found, as GetDlgItem finds it.
    void add(int id, HWND control);
    HWND find(int id) const;
    // The answer captions (two a grid row), in the order they were made.
    const std::vector<HWND>& captions() const { return captions_; }
    // Every control, in the order they were made.
    const std::vector<HWND>& all() const { return all_; }

private:
    std::vector<HWND> byId_;
    std::vector<HWND> all_;
    std::vector<HWND> captions_;
};

// Every child of the pane: from its table, or from the system.
std::vector<HWND> paneChildren(HWND pane);

// Gives the pane its table, which it owns until releasePaneControls.
PaneControls& attachPaneControls(HWND pane);
void releasePaneControls(HWND pane);

// Finds the controls of one pane: through its table when it has one (a pane
// made by questionPaneProc), else through the system.
class PaneLookup {
public:
    explicit PaneLookup(HWND pane);
    HWND pane() const { return pane_; }
    HWND item(int id) const;
    bool hasTable() const { return table_ != nullptr; }
    const PaneControls* table() const { return table_; }

private:
    HWND pane_;
    const PaneControls* table_;
};

}  // namespace varlo
