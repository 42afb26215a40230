// Identifiers of the program's resources, menu commands and strings.
#pragma once

// Resources
#define IDI_APP 107
#define IDR_ACCEL 109
#define IDD_ABOUT 131
#define IDR_MENUBAR 136

// Controls
#define IDC_STATUS 1001

// Menu commands
#define IDM_ABOUT 104
#define IDM_EXIT 105
#define IDM_NEW 32771
#define IDM_OPEN 32772
#define IDM_SAVE 32775
#define IDM_SAVEAS 32776
#define IDM_UNDO 32777
#define IDM_REDO 32778
#define IDM_CUT 32779
#define IDM_COPY 32780
#define IDM_PASTE 32781
#define IDM_SELECTALL 32782
#define IDM_MINIMIZE 32794
#define IDM_DELETE 32795
#define IDM_FILE_MENU 32856
#define IDM_EDIT_MENU 32859
#define IDM_HELP_MENU 32865

// Recently used files: the first of ten items, and the grayed item of an empty list
#define IDM_RECENT_FIRST 33100
#define IDM_RECENT_LAST 33109
#define IDM_RECENT_NONE 33110
// The view menu
#define IDM_VIEW_MENU 33200
#define IDM_WRAP_NONE 33201
#define IDM_WRAP_WINDOW 33202
#define IDM_WRAP_COLUMN 33203
#define IDM_LINE_NUMBERS 33204
#define IDM_TAB_MARKS 33205
#define IDM_LINE_END_MARKS 33206
#define IDM_EOF_MARK 33207
#define IDM_ZOOM_IN 33208
#define IDM_ZOOM_OUT 33209
#define IDM_ZOOM_RESET 33210
// The wrap column dialog and its field
#define IDD_WRAP_COLUMN 33250
#define IDC_WRAP_COLUMN 33251
// The encoding menu: its button, the re-read commands (IDM_REOPEN_FIRST plus the encoding's value), the
// save formats (IDM_SAVE_FORMAT_FIRST plus the format's place in the menu) and the line ends.
#define IDM_ENCODING_MENU 33300
#define IDM_REOPEN_FIRST 33310
#define IDM_REOPEN_LAST 33319
#define IDM_SAVE_FORMAT_FIRST 33320
#define IDM_SAVE_FORMAT_LAST 33330
#define IDM_NEWLINE_CRLF 33340
#define IDM_NEWLINE_LF 33341
#define IDM_NEWLINE_CR 33342

// The search menu, and the find and go-to dialogs with their controls
#define IDM_FIND 33000
#define IDM_FIND_NEXT 33001
#define IDM_FIND_PREV 33002
#define IDM_REPLACE 33003
#define IDM_GOTO_LINE 33004
#define IDM_SEARCH_MENU 33005
#define IDD_FIND 33010
#define IDD_GOTO_LINE 33011
#define IDC_FIND_WHAT 33020
#define IDC_REPLACE_WITH 33021
#define IDC_MATCH_CASE 33022
#define IDC_WHOLE_WORD 33023
#define IDC_REGEX 33024
#define IDC_IN_SELECTION 33025
#define IDC_FIND_NEXT 33026
#define IDC_FIND_PREV 33027
#define IDC_REPLACE_ONE 33028
#define IDC_REPLACE_ALL 33029
#define IDC_FIND_MESSAGE 33030
#define IDC_REPLACE_LABEL 33031
#define IDC_GOTO_NUMBER 33032
#define IDC_GOTO_MESSAGE 33033

// Accelerator commands that have no action
#define IDM_CTRL_J 32847
#define IDM_CTRL_TAB 32854
#define IDM_CTRL_SHIFT_TAB 32855

// Strings
#define IDS_SAVE_PROMPT 2
#define IDS_APP_TITLE 3
#define IDS_SAVE_FAILED 4
#define IDS_LOADING 5
#define IDS_UNTITLED 6
// The search menu and the messages of finding, replacing and going to a line
#define IDS_MENU_SEARCH 100
#define IDS_NOT_FOUND 101
#define IDS_WRAPPED_TOP 102
#define IDS_WRAPPED_BOTTOM 103
#define IDS_BAD_REGEX 104
#define IDS_REGEX_TOO_COMPLEX 105
#define IDS_BAD_REPLACEMENT 106
#define IDS_REPLACED_COUNT 107
#define IDS_NO_PATTERN 108
#define IDS_GOTO_BAD_NUMBER 109
#define IDS_FIND_TITLE 110
#define IDS_REPLACE_TITLE 111
// Failed opens and saves, with their reasons
#define IDS_READ_FAILED 200
#define IDS_OPEN_FAILED 201
#define IDS_SAVE_IN_PLACE 202
#define IDS_REASON_DISK_FULL 210
#define IDS_REASON_NO_WRITE_RIGHT 211
#define IDS_REASON_NO_READ_RIGHT 212
#define IDS_REASON_NOT_FOUND 213
#define IDS_REASON_NO_FOLDER 214
#define IDS_REASON_PATH_TOO_LONG 215
#define IDS_REASON_READ_ONLY_DISK 216
#define IDS_REASON_DEVICE_ERROR 217
#define IDS_REASON_NO_MEMORY 218
#define IDS_REASON_FOLDER 219
#define IDS_REASON_NOT_A_FILE 220
#define IDS_REASON_TOO_LARGE 221
#define IDS_REASON_UNKNOWN 222
#define IDS_REASON_BAD_NAME 223
#define IDS_MENU_FILE 32858
#define IDS_MENU_EDIT 32861
#define IDS_MENU_FUNCTIONS 32864
#define IDS_MENU_HELP 32867
#define IDS_RECENT_GONE 300
#define IDS_FILE_CHANGED 301
#define IDS_FILE_CHANGED_MODIFIED 302
#define IDS_FILE_GONE 303
#define IDS_SAVE_OVER_CHANGED 304
#define IDS_RECENT_NONE 305
#define IDS_MENU_VIEW 400

// The encoding menu's label, the questions before a save and the status bar's notes on the file read
#define IDS_MENU_ENCODING 500
#define IDS_SAVE_NOT_EXACT 501
#define IDS_UNMAPPABLE 502
#define IDS_STATUS_MIXED_LINE_ENDS 503
#define IDS_STATUS_NOT_EXACT 504
