#include "questions/pane_controls_win.h"

#include <memory>

#include "questions/control_ids.h"

namespace varlo {
namespace {

// The window property that holds a pane's table.
constexpr char kTableProperty[] = "VarloPaneControls";
// Control ids are 16-bit numbers; a child with a larger one is kept in the
// list of every control but not by id.
constexpr int kLargestId = 0xFFFF;

PaneControls* tableOf(HWND pane) { return pane ? static_cast<PaneControls*>(GetPropA(pane, kTableProperty)) : nullptr; }

}  // namespace

void PaneControls::add(int id, HWND control) {
    if (control == nullptr) return;
    all_.push_back(control);
    if (id < 0 || id > kLargestId) return;
    if (id == kAnswerCaptionId) captions_.push_back(control);
    const auto index = static_cast<size_t>(id);
    if (index >= byId_.size()) byId_.resize(index + 1, nullptr);
    if (byId_[index] == nullptr) byId_[index] = control;
}

HWND PaneControls::find(int id) const {
    const auto index = static_cast<size_t>(id);
    return id >= 0 && index < byId_.size() ? byId_[index] : nullptr;
}

std::vector<HWND> paneChildren(HWND pane) {
    if (const PaneControls* table = tableOf(pane)) return table->all();
    std::vector<HWND> children;
    for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The pane owns its table through the property: made here, deleted by
// releasePaneControls when the pane goes.
PaneControls& attachPaneControls(HWND pane) {
    releasePaneControls(pane);
    auto table = std::make_unique<PaneControls>();
    SetPropA(pane, kTableProperty, table.get());
    return *table.release();
}

void releasePaneControls(HWND pane) {
    delete tableOf(pane);
    if (pane) RemovePropA(pane, kTableProperty);
}

PaneLookup::PaneLookup(HWND pane) : pane_(pane), table_(tableOf(pane)) {}

HWND PaneLookup::item(int id) const { return table_ ? table_->find(id) : GetDlgItem(pane_, id); }

}  // namespace varlo
