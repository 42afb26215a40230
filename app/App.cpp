#include "app/App.h"

#include <cstring>

App::App()
    : hInstance(nullptr),
      hwndMain(nullptr),
      hwndMenuBar(nullptr),
      hwndStatus(nullptr),
      hAccel(nullptr),
      hPopupMenu(nullptr),
      hwndFind(nullptr),
      encoding(ENC_DETECT),
      readEncoding(ENC_DETECT),
      textEncoding(ENC_SJIS),
      modified(0),
      signature(0),
      lineEndsMixed(0),
      notExact(0),
      formatChanged(0),
      lostCount(0),
      lostLine(0),
      lostColumn(0),
      fileError(0),
      busyDepth(0),
      diskCheckWanted(false) {
    std::memset(newline, 0, sizeof newline);
    std::memset(path, 0, sizeof path);
    view.newline = newline;
}

// `find` goes before `view`: members are destroyed in the reverse order of their declaration.
App::~App() = default;
