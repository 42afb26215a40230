#include "res/Resources.h"

#include "platform/ui/ui.h"
#include "res/IconData.h"
#include "res/resource.h"

namespace {

const MenuTemplateItem recentItems[] = {
    {MF_STRING | MF_GRAYED, IDM_RECENT_NONE, u"(なし)", nullptr},
};
const MenuTemplatePopup recentPopup = {u"最近使ったファイル(&F)", recentItems, 1};

const MenuTemplateItem fileItems[] = {
    {MF_STRING, IDM_NEW, u"新規作成(&N)\tCtrl+N", nullptr},
    {MF_STRING, IDM_OPEN, u"開く(&O)...\tCtrl+O", nullptr},
    {MF_STRING, IDM_SAVE, u"上書保存(&S)\tCtrl+S", nullptr},
    {MF_STRING, IDM_SAVEAS, u"名前を付けて保存(&A)...", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_POPUP, 0, u"最近使ったファイル(&F)", &recentPopup},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, IDM_EXIT, u"終了(&X)", nullptr},
};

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

const MenuTemplateItem helpItems[] = {
    {MF_STRING, IDM_ABOUT, u"バージョン情報(&A) ...", nullptr},
};

const MenuTemplatePopup menuPopups[] = {
    {u"ファイル", fileItems, sizeof fileItems / sizeof fileItems[0]},
    {u"編集", editItems, sizeof editItems / sizeof editItems[0]},
    {u"ヘルプ", helpItems, sizeof helpItems / sizeof helpItems[0]},
};

const MenuTemplate mainMenu = {menuPopups, sizeof menuPopups / sizeof menuPopups[0]};

// Menu id, button count, then per button: image, command, state, style, label, 0, popup index.
const WORD I_IMAGENONE_WORD = 0xFFFE;
const WORD BUTTON_STATE = 0x04;   // TBSTATE_ENABLED
const WORD BUTTON_STYLE = 0x18;   // TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE
const WORD menuBar[] = {
    IDR_MENUBAR, 3,
    I_IMAGENONE_WORD, IDM_FILE_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_FILE, 0, 0,
    I_IMAGENONE_WORD, IDM_EDIT_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_EDIT, 0, 1,
    I_IMAGENONE_WORD, IDM_HELP_MENU, BUTTON_STATE, BUTTON_STYLE, IDS_MENU_HELP, 0, 2,
};

const BYTE KEY = FVIRTKEY | FNOINVERT;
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
};

const StringTableEntry strings[] = {
    {IDS_SAVE_PROMPT, u"現在の文書を保存しますか？"},
    {IDS_APP_TITLE, u"Pennaro"},
    {IDS_SAVE_FAILED, u"保存に失敗しました。"},
    {IDS_LOADING, u"読み込み中..."},
    {IDS_UNTITLED, u"無題"},
    {IDS_MENU_FILE, u"ファイル"},
    {IDS_MENU_EDIT, u"編集"},
    {IDS_MENU_FUNCTIONS, u"機能"},
    {IDS_MENU_HELP, u"ヘルプ"},
    {IDS_RECENT_GONE, u"%s が見つかりません。最近使ったファイルから外しました。"},
    {IDS_FILE_CHANGED, u"%s は他のプログラムによって変更されました。読み込み直しますか？"},
    {IDS_FILE_CHANGED_MODIFIED,
     u"%s は他のプログラムによって変更されました。読み込み直しますか？\n読み込み直すと、保存していない変更は失われます。"},
    {IDS_FILE_GONE, u"ファイルが削除されたか移動されました"},
    {IDS_SAVE_OVER_CHANGED, u"%s は読み込んだ後で他のプログラムによって変更されています。上書きしますか？"},
    {IDS_RECENT_NONE, u"(なし)"},
};

const DialogItemTemplate aboutItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 95, 3, 29, 14, IDOK, u"BUTTON", u"OK"},
    {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 7, 3, 20, 20, -1, u"STATIC", MAKEINTRESOURCEW(IDI_APP)},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 29, 9, 63, 8, -1, u"STATIC", u"Pennaro Ver. " PENNARO_VERSION},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 29, 19, 95, 8, -1, u"STATIC", u"Pennaro プロジェクト"},
};

const DialogTemplate aboutDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 131, 41, u"バージョン情報", 9, u"ＭＳ Ｐゴシック",
    aboutItems, sizeof aboutItems / sizeof aboutItems[0],
};

const ResourceEntry resources[] = {
    {RT_MENU, MAKEINTRESOURCEW(IDR_MENUBAR), &mainMenu, sizeof mainMenu},
    {RT_RCDATA, MAKEINTRESOURCEW(IDR_MENUBAR), menuBar, sizeof menuBar},
    {RT_ACCELERATOR, MAKEINTRESOURCEW(IDR_ACCEL), accelerators, sizeof accelerators},
    {RT_STRING, MAKEINTRESOURCEW(1), strings, sizeof strings},
    {RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUT), &aboutDialog, sizeof aboutDialog},
    {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_APP), pennaroIcon32, 0},
    {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_APP), pennaroIcon16, 0},
};

}  // namespace

bool registerPennaroResources() {
    static bool registered = false;
    if (registered) return true;
    // The icon sizes are known only at run time (they live in another translation unit).
    static ResourceEntry table[sizeof resources / sizeof resources[0]];
    for (size_t i = 0; i < sizeof resources / sizeof resources[0]; ++i) table[i] = resources[i];
    table[5].size = static_cast<DWORD>(pennaroIcon32Size);
    table[6].size = static_cast<DWORD>(pennaroIcon16Size);
    registered = registerResources(table, sizeof table / sizeof table[0]);
    return registered;
}
