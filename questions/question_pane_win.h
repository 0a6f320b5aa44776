#pragma once
#include <windows.h>

namespace varlo {

// Dialog procedure of the question pane (template 1001).
INT_PTR CALLBACK questionPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace varlo
