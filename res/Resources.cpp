/*
 * Builds the program's menus, menu bar, keys, strings, dialogs and icons as constant tables and
 * hands them to the resource registry. The menu tables are written bottom-up, because a popup
 * points at an item array defined above it: items first, then popups, then the main menu. The
 * resources table near the end gives each root table its type and id, and registerPennaroResources
 * copies that table, fills in the icon sizes and registers it. Several tables are tied by position
 * alone: the popup index in the menu bar follows the order of menuPopups, and the icon sizes are
 * written to fixed places of the resource table.
 */
#include "res/Resources.h"

#include "platform/ui/ui.h"
#include "res/IconData.h"
#include "res/resource.h"

namespace {

// A single grayed row stands in for an empty list. Its id, 33110, lies just past IDM_RECENT_LAST
// (33109), so a range test for recent files does not take it for one.
const MenuTemplateItem recentItems[] = {
    {MF_STRING | MF_GRAYED, IDM_RECENT_NONE, u"(なし)", nullptr},
};
// The count is a literal 1, not a sizeof as in the other popups, so it must be changed by hand
// when recentItems gains a row.
const MenuTemplatePopup recentPopup = {u"最近使ったファイル(&F)", recentItems, 1};

// The text after \t only displays a shortcut; the key itself works through the accelerators table,
// so a change has to be made in both. A row with MF_POPUP has id 0 and points at its submenu, and
// a separator has neither id nor text.
const MenuTemplateItem fileItems[] = {
    {MF_STRING, IDM_NEW, u"新規作成(&N)\tCtrl+N", nullptr},
    {MF_STRING, IDM_OPEN, u"開く(&O)...\tCtrl+O", nullptr},
    {MF_STRING, IDM_SAVE, u"上書保存(&S)\tCtrl+S", nullptr},
    {MF_STRING, IDM_SAVEAS, u"名前を付けて保存(&A)...", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_POPUP, 0, u"最近使ったファイル(&F)", &recentPopup},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_EXIT, u"終了(&X)\tCtrl+Q", nullptr},
};

// This array has to stay the second entry of menuPopups, because the Edit button of menuBar refers
// to it by index 1.
const MenuTemplateItem editItems[] = {
    {MF_STRING, IDM_UNDO, u"元に戻す(&U)\tCtrl+Z", nullptr},
    {MF_STRING, IDM_REDO, u"やり直す(&R)\tCtrl+Y", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_CUT, u"切り取り(&T)\tCtrl+X", nullptr},
    {MF_STRING, IDM_COPY, u"コピー(&C)\tCtrl+C", nullptr},
    {MF_STRING, IDM_PASTE, u"貼り付け(&P)\tCtrl+V", nullptr},
    {MF_STRING, IDM_DELETE, u"削除(&D)", nullptr},
    {MF_STRING, IDM_SELECTALL, u"すべて選択(&A)\tCtrl+A", nullptr},
};

// The three dots mark commands that ask for input first; F3 and Shift+F3 repeat a search without
// them.
const MenuTemplateItem searchItems[] = {
    {MF_STRING, IDM_FIND, u"検索(&F)...\tCtrl+F", nullptr},
    {MF_STRING, IDM_FIND_NEXT, u"次を検索(&N)\tF3", nullptr},
    {MF_STRING, IDM_FIND_PREV, u"前を検索(&P)\tShift+F3", nullptr},
    {MF_STRING, IDM_REPLACE, u"置換(&R)...\tCtrl+H", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_GOTO_LINE, u"指定行へ移動(&G)...\tCtrl+G", nullptr},
};

// The MF_CHECKED flags are the state the menu is created with: no wrapping, and tab, line-end and
// EOF marks on. The three wrap rows are alternatives, so just one of them starts checked, while
// the rows for line numbers and marks are independent switches.
const MenuTemplateItem viewItems[] = {
    {MF_STRING | MF_CHECKED, IDM_WRAP_NONE, u"折り返しなし(&N)", nullptr},
    {MF_STRING, IDM_WRAP_WINDOW, u"ウィンドウ幅で折り返す(&W)", nullptr},
    {MF_STRING, IDM_WRAP_COLUMN, u"指定桁で折り返す(&C)...", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_LINE_NUMBERS, u"行番号(&L)", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING | MF_CHECKED, IDM_TAB_MARKS, u"タブ記号(&T)", nullptr},
    {MF_STRING | MF_CHECKED, IDM_LINE_END_MARKS, u"改行記号(&R)", nullptr},
    {MF_STRING | MF_CHECKED, IDM_EOF_MARK, u"EOF記号(&E)", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_ZOOM_IN, u"拡大(&I)\tCtrl++", nullptr},
    {MF_STRING, IDM_ZOOM_OUT, u"縮小(&O)\tCtrl+-", nullptr},
    {MF_STRING, IDM_ZOOM_RESET, u"標準の大きさ(&Z)\tCtrl+0", nullptr},
};

// Re-reading the file in one of the ten encodings (IDM_REOPEN_FIRST plus the encoding's value).
const MenuTemplateItem reopenItems[] = {
    {MF_STRING, IDM_REOPEN_FIRST + 0, u"Shift_JIS", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 1, u"EUC-JP", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 2, u"ISO-2022-JP", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 6, u"UTF-8", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 3, u"UTF-16LE", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 4, u"UTF-16BE", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 7, u"UTF-32LE", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 8, u"UTF-32BE", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 5, u"UTF-7", nullptr},
    {MF_STRING, IDM_REOPEN_FIRST + 9, u"EBCDIC (カナ)", nullptr},
};
// The rows are in display order, not in id order: UTF-8 stands fourth but carries offset 6, so its
// command is 33310 + 6 = 33316. Rows can be moved freely as long as each keeps its offset. The
// highest offset, 9, gives 33319, which is IDM_REOPEN_LAST.
const MenuTemplatePopup reopenPopup = {u"開き直す(&R)", reopenItems, sizeof reopenItems / sizeof reopenItems[0]};

// The formats of the next save, in the order of the table in app/DocumentFormat.cpp.
const MenuTemplateItem saveFormatItems[] = {
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 0, u"Shift_JIS", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 1, u"EUC-JP", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 2, u"ISO-2022-JP", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 3, u"UTF-8", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 4, u"UTF-8 BOM", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 5, u"UTF-16LE", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 6, u"UTF-16BE", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 7, u"UTF-32LE", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 8, u"UTF-32BE", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 9, u"UTF-7", nullptr},
    {MF_STRING, IDM_SAVE_FORMAT_FIRST + 10, u"EBCDIC (カナ)", nullptr},
};
// Here the offset equals the row number, so UTF-8 is 33320 + 3 = 33323, unlike its offset 6 in the
// reopen menu; the two numberings must not be mixed. The eleven rows fill the range up to
// IDM_SAVE_FORMAT_LAST (33330), so a further format needs that limit raised too.
const MenuTemplatePopup saveFormatPopup = {u"保存時の文字コード(&S)", saveFormatItems,
                                           sizeof saveFormatItems / sizeof saveFormatItems[0]};

const MenuTemplateItem newlineItems[] = {
    {MF_STRING, IDM_NEWLINE_CRLF, u"CRLF", nullptr},
    {MF_STRING, IDM_NEWLINE_LF, u"LF", nullptr},
    {MF_STRING, IDM_NEWLINE_CR, u"CR", nullptr},
};
// The three line ends have ids of their own, starting at 33340, clear of the save format range
// that ends at 33330.
const MenuTemplatePopup newlinePopup = {u"改行コード(&L)", newlineItems, sizeof newlineItems / sizeof newlineItems[0]};

// Each label here repeats the text in the popup it points at, so a rename has to touch both
// places.
const MenuTemplateItem encodingItems[] = {
    {MF_POPUP, 0, u"開き直す(&R)", &reopenPopup},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_POPUP, 0, u"保存時の文字コード(&S)", &saveFormatPopup},
    {MF_POPUP, 0, u"改行コード(&L)", &newlinePopup},
};

const MenuTemplateItem helpItems[] = {
    {MF_STRING, IDM_ABOUT, u"バージョン情報(&A) ...", nullptr},
};

// The position in this array is the popup index that ends each row of menuBar: 0 is File, 4 is the
// encoding menu, 5 is Help. Inserting or moving a popup means renumbering those rows.
const MenuTemplatePopup menuPopups[] = {
    {u"ファイル(&F)", fileItems, sizeof fileItems / sizeof fileItems[0]},
    {u"編集(&E)", editItems, sizeof editItems / sizeof editItems[0]},
    {u"検索(&S)", searchItems, sizeof searchItems / sizeof searchItems[0]},
    {u"表示(&V)", viewItems, sizeof viewItems / sizeof viewItems[0]},
    {u"文字コード(&C)", encodingItems, sizeof encodingItems / sizeof encodingItems[0]},
    {u"ヘルプ(&H)", helpItems, sizeof helpItems / sizeof helpItems[0]},
};

// The root holds only a pointer and a count; the whole tree is reached from it through pointers to
// constants with static lifetime.
const MenuTemplate mainMenu = {menuPopups, sizeof menuPopups / sizeof menuPopups[0]};

// Menu id, button count, then per button: image, command, state, style, label, 0, popup index.
const WORD I_IMAGENONE_WORD = 0xFFFE;
// Without this bit a toolbar button is shown disabled and takes no clicks.
const WORD BUTTON_STATE = 0x04;   // TBSTATE_ENABLED
// The value is 0x08 for the drop-down plus 0x10 for a width fitted to the label.
const WORD BUTTON_STYLE = 0x18;   // TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE
// A flat array of 2 header words and 6 rows of 7 words, 44 words in all. The 6 is written by hand,
// so a new button needs the count raised as well as a row. The label is a string id, not text, and
// is found in the strings table below. All ids must fit in 16 unsigned bits, which the largest
// used here, 33300, does.
const WORD menuBar[] = {
    IDR_MENUBAR, 6,
    I_IMAGENONE_WORD, IDM_FILE_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_FILE, 0, 0,
    I_IMAGENONE_WORD, IDM_EDIT_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_EDIT, 0, 1,
    I_IMAGENONE_WORD, IDM_SEARCH_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_SEARCH, 0, 2,
    I_IMAGENONE_WORD, IDM_VIEW_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_VIEW, 0, 3,
    I_IMAGENONE_WORD, IDM_ENCODING_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_ENCODING, 0, 4,
    I_IMAGENONE_WORD, IDM_HELP_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_HELP, 0, 5,
};

// With FVIRTKEY the key field is a virtual-key code, so letters must be written in upper case: 'A'
// is the A key, while 'a' (0x61) would be VK_NUMPAD1. Shift has to be asked for with FSHIFT.
const BYTE KEY = FVIRTKEY | FNOINVERT;
// Modifiers must match exactly in a Win32 accelerator table, so Ctrl+Z and Ctrl+Shift+Z are
// separate rows with different commands. For the same reason zooming in is listed with and without
// Shift, since some keyboards need Shift for a plus sign, and the numeric keypad has rows of its
// own because its keys have other codes. Several keys may share a command, as Ctrl+S and F7 do for
// saving.
const ACCEL accelerators[] = {
    {KEY | FCONTROL, 'A', IDM_SELECTALL},
    {KEY | FCONTROL, 'C', IDM_COPY},
    {KEY | FCONTROL, 'J', IDM_CTRL_J},
    {KEY | FCONTROL, 'M', IDM_MINIMIZE},
    {KEY | FCONTROL, 'N', IDM_NEW},
    {KEY | FCONTROL, 'O', IDM_OPEN},
    {KEY | FCONTROL, 'S', IDM_SAVE},
    {KEY | FCONTROL, 'V', IDM_PASTE},
    {KEY | FCONTROL, VK_F4, IDM_EXIT},
    {KEY, VK_F7, IDM_SAVE},
    {KEY | FCONTROL, VK_TAB, IDM_CTRL_TAB},
    {KEY | FCONTROL | FSHIFT, VK_TAB, IDM_CTRL_SHIFT_TAB},
    {KEY | FCONTROL, 'X', IDM_CUT},
    {KEY | FCONTROL, 'Y', IDM_REDO},
    {KEY | FCONTROL, 'Z', IDM_UNDO},
    {KEY | FCONTROL | FSHIFT, 'Z', IDM_REDO},
    {KEY | FCONTROL, 'Q', IDM_EXIT},
    {KEY | FCONTROL, 'F', IDM_FIND},
    {KEY, VK_F3, IDM_FIND_NEXT},
    {KEY | FSHIFT, VK_F3, IDM_FIND_PREV},
    {KEY | FCONTROL, 'H', IDM_REPLACE},
    {KEY | FCONTROL, 'G', IDM_GOTO_LINE},
    {KEY | FCONTROL, VK_OEM_PLUS, IDM_ZOOM_IN},
    {KEY | FCONTROL | FSHIFT, VK_OEM_PLUS, IDM_ZOOM_IN},
    {KEY | FCONTROL, VK_ADD, IDM_ZOOM_IN},
    {KEY | FCONTROL, VK_OEM_MINUS, IDM_ZOOM_OUT},
    {KEY | FCONTROL, VK_SUBTRACT, IDM_ZOOM_OUT},
    {KEY | FCONTROL, '0', IDM_ZOOM_RESET},
    {KEY | FCONTROL, VK_NUMPAD0, IDM_ZOOM_RESET},
};

// Each entry carries its id and the order is not by id: IDS_MENU_HELP (32867) is followed by
// IDS_MENU_SEARCH (100). Two placeholder styles occur, %s for one inserted value and numbered %1
// to %4, and the code that fills a string must use the style written in it. The IDS_MENU_ labels
// are the captions of menuBar and repeat the popup labels. Literals on adjacent lines join into
// one string, with no space or line break added between them.
const StringTableEntry strings[] = {
    {IDS_SAVE_PROMPT, u"現在の文書を保存しますか？"},
    {IDS_APP_TITLE, u"Pennaro"},
    {IDS_SAVE_FAILED, u"保存に失敗しました。"},
    {IDS_LOADING, u"読み込み中..."},
    {IDS_UNTITLED, u"無題"},
    {IDS_READ_FAILED, u"読み込みに失敗しました。"},
    {IDS_OPEN_FAILED, u"ファイルを開けませんでした。"},
    {IDS_SAVE_IN_PLACE,
     u"このフォルダーには新しいファイルを作れないため、ファイルを直接書き換えます。"
     u"書き換えの途中でパソコンが止まると、内容が失われることがあります。保存しますか？"},
    {IDS_REASON_DISK_FULL, u"空き容量が不足しています。"},
    {IDS_REASON_NO_WRITE_RIGHT, u"書き込みの権限がありません。"},
    {IDS_REASON_NO_READ_RIGHT, u"読み取りの権限がありません。"},
    {IDS_REASON_NOT_FOUND, u"ファイルが見つかりません。"},
    {IDS_REASON_NO_FOLDER, u"フォルダーが見つかりません。"},
    {IDS_REASON_PATH_TOO_LONG, u"パスが長すぎます。"},
    {IDS_REASON_READ_ONLY_DISK, u"読み取り専用のディスクです。"},
    {IDS_REASON_DEVICE_ERROR, u"ディスクの読み書きでエラーが起きました。"},
    {IDS_REASON_NO_MEMORY, u"メモリが不足しています。"},
    {IDS_REASON_FOLDER, u"フォルダーです。"},
    {IDS_REASON_NOT_A_FILE, u"通常のファイルではありません。"},
    {IDS_REASON_TOO_LARGE, u"ファイルが大きすぎます。"},
    {IDS_REASON_UNKNOWN, u"原因がわかりません。"},
    {IDS_REASON_BAD_NAME, u"ファイル名に使えない文字が含まれています。"},
    {IDS_MENU_FILE, u"ファイル(&F)"},
    {IDS_MENU_EDIT, u"編集(&E)"},
    {IDS_MENU_FUNCTIONS, u"機能"},
    {IDS_MENU_HELP, u"ヘルプ(&H)"},
    {IDS_MENU_SEARCH, u"検索(&S)"},
    {IDS_NOT_FOUND, u"見つかりませんでした"},
    {IDS_WRAPPED_TOP, u"先頭から検索しました"},
    {IDS_WRAPPED_BOTTOM, u"末尾から検索しました"},
    {IDS_BAD_REGEX, u"正規表現が正しくありません（%s 文字目）"},
    {IDS_REGEX_TOO_COMPLEX, u"正規表現の照合に時間がかかりすぎるため、検索を中止しました"},
    {IDS_BAD_REPLACEMENT, u"置換後の文字列が正しくありません（$ の後の番号のグループがありません）"},
    {IDS_REPLACED_COUNT, u"%s 個を置換しました"},
    {IDS_NO_PATTERN, u"検索する文字列を入力してください"},
    {IDS_GOTO_BAD_NUMBER, u"行番号を数字で入力してください"},
    {IDS_FIND_TITLE, u"検索"},
    {IDS_REPLACE_TITLE, u"置換"},
    {IDS_RECENT_GONE, u"%s が見つかりません。最近使ったファイルから外しました。"},
    {IDS_FILE_CHANGED, u"%s は他のプログラムによって変更されました。読み込み直しますか？"},
    {IDS_FILE_CHANGED_MODIFIED,
     u"%s は他のプログラムによって変更されました。読み込み直しますか？\n読み込み直すと、保存していない変更は失われます。"},
    {IDS_FILE_GONE, u"ファイルが削除されたか移動されました"},
    {IDS_SAVE_OVER_CHANGED, u"%s は読み込んだ後で他のプログラムによって変更されています。上書きしますか？"},
    {IDS_RECENT_NONE, u"(なし)"},
    {IDS_MENU_VIEW, u"表示(&V)"},
    {IDS_MENU_ENCODING, u"文字コード(&C)"},
    {IDS_SAVE_NOT_EXACT, u"このファイルは読み込んだときと同じバイト列では保存されません（%1）。\n保存しますか？"},
    {IDS_UNMAPPABLE,
     u"%1 文字は %2 で保存できません（最初は %3 行 %4 文字目）。\n\n"
     u"はい: UTF-8 で保存します\nいいえ: その文字を ? にして保存します"},
    {IDS_STATUS_MIXED_LINE_ENDS, u"改行コード混在"},
    {IDS_STATUS_NOT_EXACT, u"元の形では保存されません"},
};

// Fields are style, extended style, x, y, width, height, id, class and text, measured in dialog
// units. The icon's text is a resource id packed into a pointer, not a readable string. The
// version text runs from 29 to 29 + 84 = 113, two units short of the button at 115, so it cannot
// grow without moving the button. PENNARO_VERSION must be a string literal, because it is joined
// to the text at compile time.
const DialogItemTemplate aboutItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 115, 3, 29, 14, IDOK, u"BUTTON", u"OK"},
    {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 7, 3, 20, 20, -1, u"STATIC", MAKEINTRESOURCEW(IDI_APP)},
    // Wide enough for the version in the Japanese fonts of this system, whose digits are wider than
    // the average letter the dialog units are measured by.
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 29, 9, 84, 8, -1, u"STATIC", u"Pennaro Ver. " PENNARO_VERSION},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 29, 19, 95, 8, -1, u"STATIC", u"Pennaro プロジェクト"},
};

// DS_SETFONT makes the point size and face name count. Dialog units are derived from that font, so
// changing it rescales the dialog and all its controls.
const DialogTemplate aboutDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 151, 41, u"バージョン情報", 9, u"ＭＳ Ｐゴシック",
    aboutItems, sizeof aboutItems / sizeof aboutItems[0],
};

// The label must stay directly before the edit field, because its mnemonic (Alt+W) moves the focus
// to the next control that can take it. ES_NUMBER limits typing to digits; the range 8 to 1000 is
// only label text and is not set by the template.
const DialogItemTemplate wrapColumnItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 7, 9, 60, 8, -1, u"STATIC", u"折り返す桁数(&W):"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 0, 70, 7, 30, 12, IDC_WRAP_COLUMN, u"EDIT", u""},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 104, 9, 40, 8, -1, u"STATIC", u"(8～1000)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 26, 40, 14, IDOK, u"BUTTON", u"OK"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 86, 26, 50, 14, IDCANCEL, u"BUTTON", u"キャンセル"},
};

// The lower edge of the buttons is at 26 + 14 = 40, which leaves 6 of the 46 units as margin.
const DialogTemplate wrapColumnDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 150, 46, u"指定桁で折り返す", 9, u"ＭＳ Ｐゴシック",
    wrapColumnItems, sizeof wrapColumnItems / sizeof wrapColumnItems[0],
};

// The find and replace dialog, laid out for replacing: the replace row, In selection and the replace
// buttons are shown for replacing only, and the find form closes up without them.
const DialogItemTemplate findItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 4, 6, 70, 8, -1, u"STATIC", u"検索する文字列(&N):"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 76, 4, 120, 12, IDC_FIND_WHAT, u"EDIT", u""},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 4, 22, 70, 8, IDC_REPLACE_LABEL, u"STATIC", u"置換後の文字列(&P):"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 76, 20, 120, 12, IDC_REPLACE_WITH, u"EDIT", u""},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 38, 150, 10, IDC_MATCH_CASE, u"BUTTON", u"大文字と小文字を区別する(&C)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 50, 150, 10, IDC_WHOLE_WORD, u"BUTTON", u"単語単位(&W)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 62, 150, 10, IDC_REGEX, u"BUTTON", u"正規表現(&E)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 74, 150, 10, IDC_IN_SELECTION, u"BUTTON", u"選択範囲内(&L)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 202, 4, 64, 14, IDC_FIND_NEXT, u"BUTTON", u"次を検索(&F)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 202, 20, 64, 14, IDC_FIND_PREV, u"BUTTON", u"前を検索(&B)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 202, 36, 64, 14, IDC_REPLACE_ONE, u"BUTTON", u"置換(&R)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 202, 52, 64, 14, IDC_REPLACE_ALL, u"BUTTON", u"すべて置換(&A)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 202, 68, 64, 14, IDCANCEL, u"BUTTON", u"閉じる"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 4, 88, 262, 10, IDC_FIND_MESSAGE, u"STATIC", u""},
};

// The size fits the replace layout: the buttons end at 202 + 64 = 266 of 272 units, and the
// message line ends at 88 + 10 = 98 of 100. The label of the replace field has an id, where the
// other label has -1, so that code can find it to hide it. SS_NOPREFIX on the message line shows
// an ampersand as itself instead of as an underline.
const DialogTemplate findDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 20, 20, 272, 100, u"検索", 9, u"ＭＳ Ｐゴシック",
    findItems, sizeof findItems / sizeof findItems[0],
};

// The number field has no ES_NUMBER, so other characters can be typed, and the message line below
// it has room for the answer. At 18 units high that line holds two rows of text, and its right
// edge, 4 + 124 = 128, stays clear of the buttons at 132.
const DialogItemTemplate goToItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 4, 6, 50, 8, -1, u"STATIC", u"行番号(&L):"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 56, 4, 70, 12, IDC_GOTO_NUMBER, u"EDIT", u""},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 132, 3, 44, 14, IDOK, u"BUTTON", u"移動"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 132, 20, 44, 14, IDCANCEL, u"BUTTON", u"キャンセル"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 4, 22, 124, 18, IDC_GOTO_MESSAGE, u"STATIC", u""},
};

// The height of 42 is set by the message line, which ends at 22 + 18 = 40.
const DialogTemplate goToDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 30, 30, 182, 42, u"指定行へ移動", 9, u"ＭＳ Ｐゴシック",
    goToItems, sizeof goToItems / sizeof goToItems[0],
};

// Type and id together name a resource, so IDR_MENUBAR can serve both the menu tree and the button
// description. The sizes of the menu and dialogs are those of the root structures, not of what
// they point at. The two icons share one id and have size 0 until registration. They must stay at
// positions 5 and 6, counted from 0, so new entries belong after them.
const ResourceEntry resources[] = {
    {RT_MENU, MAKEINTRESOURCEW(IDR_MENUBAR), &mainMenu, sizeof mainMenu},
    {RT_RCDATA, MAKEINTRESOURCEW(IDR_MENUBAR), menuBar, sizeof menuBar},
    {RT_ACCELERATOR, MAKEINTRESOURCEW(IDR_ACCEL), accelerators, sizeof accelerators},
    {RT_STRING, MAKEINTRESOURCEW(1), strings, sizeof strings},
    {RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUT), &aboutDialog, sizeof aboutDialog},
    {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_APP), pennaroIcon32, 0},
    {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_APP), pennaroIcon16, 0},
    {RT_DIALOG, MAKEINTRESOURCEW(IDD_WRAP_COLUMN), &wrapColumnDialog, sizeof wrapColumnDialog},
    {RT_DIALOG, MAKEINTRESOURCEW(IDD_FIND), &findDialog, sizeof findDialog},
    {RT_DIALOG, MAKEINTRESOURCEW(IDD_GOTO_LINE), &goToDialog, sizeof goToDialog},
};

}  // namespace

// The flag takes the registry's answer, so after a success further calls return at once, while
// after a failure the next call builds the table again and retries.
bool registerPennaroResources() {
    static bool registered = false;
    if (registered) return true;
    // The icon sizes are known only at run time (they live in another translation unit).
    static ResourceEntry table[sizeof resources / sizeof resources[0]];
    // The patching is done on a copy because resources is const. The copy is static, so it stays
    // valid after the function returns.
    for (size_t i = 0; i < sizeof resources / sizeof resources[0]; ++i) table[i] = resources[i];
    // These indexes follow the order in resources: 32 pixels at 5, 16 pixels at 6. A shifted entry
    // would get an icon's size, and an icon would keep size 0.
    table[5].size = static_cast<DWORD>(pennaroIcon32Size);
    table[6].size = static_cast<DWORD>(pennaroIcon16Size);
    registered = registerResources(table, sizeof table / sizeof table[0]);
    return registered;
}
