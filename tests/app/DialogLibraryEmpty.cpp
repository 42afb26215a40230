// A library of the dialog library's name that exports neither dialog.
extern "C" int gsSomethingElse() { return 0; }
