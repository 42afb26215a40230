/*
 * Hands the launcher's token to the window system when a window is brought forward. startupToken()
 * reads it from the environment; activateForStart() raises the window and uses the token by
 * platform, through the environment outside X11 and through activateOnX11() on it. The X11 helpers
 * are compiled only with PENNARO_X11_ACTIVATION; without it a token is not used on xcb.
 */
#include "shell/StartupActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

// PENNARO_X11_ACTIVATION: built with libxcb (shell/CMakeLists.txt).
#if defined(PENNARO_X11_ACTIVATION) && !QT_CONFIG(xcb)
#undef PENNARO_X11_ACTIVATION
#endif
#ifdef PENNARO_X11_ACTIVATION
#include <xcb/xcb.h>
#endif

namespace {

#ifdef PENNARO_X11_ACTIVATION

// Asks the server and waits for its answer, one round trip a call; the 0 has it create a name it
// does not know. xcb leaves the reply to the caller to free, and a missing one gives
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The launch's time from an id such as "launcher-123-host-app-0_TIME4567"; 0 when it has none.
uint32_t launchTime(const std::string& id) {
    // The last "_TIME" counts, in case the text before it holds one too.
    const size_t at = id.rfind("_TIME");
    if (at == std::string::npos) return 0;
    // 64 bits, so one digit past the 32-bit range still fits: the loop stops once t exceeds
    // 0xFFFFFFFF, and such a number gives 0.
    uint64_t t = 0;
    for (size_t i = at + 5; i < id.size() && id[i] >= '0' && id[i] <= '9' && t <= 0xFFFFFFFFu; ++i)
        t = t * 10 + static_cast<uint64_t>(id[i] - '0');
    return t <= 0xFFFFFFFFu ? static_cast<uint32_t>(t) : 0;
}

// Ends the launcher's notification: "remove: ID=..." sent in pieces of 20 bytes to the root window.
void endNotification(xcb_connection_t* c, xcb_window_t root, xcb_window_t from, const std::string& id) {
    std::string message = "remove: ID=\"";
    for (char ch : id) {
        if (ch == '"' || ch == '\\') message += '\\';
        message += ch;
    }
    message += '"';
    message += '\0';
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN"), more = atom(c, "_NET_STARTUP_INFO");
    // Without escapes the text is 14 bytes longer than the id: an id of 10 gives 24, sent as 20
    // bytes and then 4, the closing NUL telling the receiver where it ends.
    for (size_t at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 8;
        e.window = from;
        e.type = at == 0 ? begin : more;
        std::memcpy(e.data.data8, message.data() + at, std::min<size_t>(20, message.size() - at));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&e));
    }
}

bool activateOnX11(QWidget* window, const std::string& id) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_STARTUP_ID"), utf8, 8,
                        static_cast<uint32_t>(id.size()), id.data());
    // The activation with the launch's time, which the window manager weighs against the user's last
    // input: the click that launched is the newest.
    if (const uint32_t time = launchTime(id)) {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom(c, "_NET_ACTIVE_WINDOW");
        e.data.data32[0] = 1;  // from an application
        e.data.data32[1] = time;
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
    }
    endNotification(c, screen->root, w, id);
    // xcb buffers requests; without the flush they could wait until something else is sent.
    xcb_flush(c);
    return true;
}

#endif

}  // namespace

std::string startupToken() {
    // With both set, the first named wins; an empty variable counts as unset.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* v = std::getenv(name); v && v[0]) return v;
    return std::string();
}

void activateForStart(QWidget* window, const std::string& token) {
    if (!window) return;
    window->raise();
    // Set before activateWindow(), which makes the request that uses it.
    if (!token.empty() && QGuiApplication::platformName() != QLatin1String("xcb"))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    window->activateWindow();
#ifdef PENNARO_X11_ACTIVATION
    if (!token.empty() && QGuiApplication::platformName() == QLatin1String("xcb")) activateOnX11(window, token);
#endif
}
