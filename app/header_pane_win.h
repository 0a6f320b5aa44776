#pragma once
#include <windows.h>

namespace varlo {

// Dialog procedure of the header pane (template 1002).
INT_PTR CALLBACK headerPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace varlo
