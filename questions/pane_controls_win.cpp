#include "questions/pane_controls_win.h"

#include "questions/control_ids.h"

namespace varlo {
namespace {

// The window property that holds a pane's table.
constexpr char kTableProperty[] = "VarloPaneControls";

PaneControls* tableOf(HWND pane) {
    return pane ? static_cast<PaneControls*>(GetPropA(pane, kTableProperty)) : nullptr;
}

}  // namespace

void PaneControls::add(int id, HWND control) {
    if (control == nullptr) return;
    all_.push_back(control);
    if (id < 0) return;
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
    for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    return children;
}

PaneControls& attachPaneControls(HWND pane) {
    releasePaneControls(pane);
    auto* table = new PaneControls;
    SetPropA(pane, kTableProperty, table);
    return *table;
}

void releasePaneControls(HWND pane) {
    delete tableOf(pane);
    if (pane) RemovePropA(pane, kTableProperty);
}

PaneLookup::PaneLookup(HWND pane) : pane_(pane), table_(tableOf(pane)) {}

HWND PaneLookup::item(int id) const { return table_ ? table_->find(id) : GetDlgItem(pane_, id); }

}  // namespace varlo
