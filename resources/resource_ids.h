#pragma once
// Resource ids shared by the resource script and the code.

#define IDD_QUESTION_PANE 1001
#define IDD_HEADER_PANE 1002
#define IDC_LINK_HAND 1003
#define IDI_PLAY 1004
#define IDI_STOP 1005
