// Files the main window must show and keep as they are: binary files, and names holding control
// characters, direction controls or bytes that are no UTF-8.
#include <sys/stat.h>
#include <unistd.h>

#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "shell/TabStrip.h"
#include "tests/shell/ShellFixture.h"

namespace {

class OddFilesTest : public ShellFixture {};

TEST_F(OddFilesTest, BinaryFilesSaySoAndSaveBackTheirBytes) {
    const std::string program = readFile("/usr/bin/ls");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a program", program},
        {"a mebibyte of NUL bytes", std::string(1 << 20, '\0')},
    };
    int n = 0;
    for (const auto& c : cases) {
        if (c.bytes.empty()) continue;  // no /usr/bin/ls here
        const std::string path = file("binary" + std::to_string(++n));
        writeFile(path, c.bytes);
        start(path);
        EXPECT_EQ(window->statusParts()->encoding(), "UTF-8") << c.what;
        EXPECT_TRUE(messagePart().startsWith("バイナリ")) << c.what << ": " << messagePart().toStdString();
        // Saved as it was read, without a question (its CR and LF bytes are no mixed line ends).
        prompts.boxes.clear();
        EXPECT_TRUE(window->save()) << c.what;
        EXPECT_TRUE(prompts.boxes.empty()) << c.what << ": " << prompts.boxes[0].text.toStdString();
        EXPECT_TRUE(readFile(path) == c.bytes) << c.what;
        EXPECT_TRUE(messagePart().startsWith("バイナリ")) << c.what;
        delete window;
    }
    // A text file after a binary one is no longer marked.
    writeFile(file("text.txt"), "text\n");
    start(file("text.txt"));
    EXPECT_EQ(messagePart(), "");
}

TEST_F(OddFilesTest, NamesAreShownWithTheirControlsVisible) {
    // ESC ] 0 ; … BEL would retitle a terminal; CR, LF and TAB would break the line; U+202E would turn
    // the rest of the line around; 0xFF is no UTF-8.
    const std::string name = "a\x1b]0;x\x07" "b\rc\nd\te\xe2\x80\xae" "f\xff.txt";
    const QString shown = QString::fromUtf16(u"a\u241b]0;x\u2407b\u240dc\u240ad\u2409e\uFFFDf\\xFF.txt");
    writeFile(file(name), "abc\n");
    start(file(name));
    EXPECT_EQ(title(), "[" + shown + "] - Pennaro");
    EXPECT_EQ(window->tabWidget()->tabText(0), shown);
    EXPECT_TRUE(window->tabWidget()->tabToolTip(0).endsWith("/" + shown));
    // A box naming the file: the save over a file changed since it was read.
    type("x");
    writeFile(file(name), "changed by another program\n");
    prompts.answers = {"キャンセル"};
    window->save();
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_TRUE(prompts.boxes.back().text.contains(shown)) << prompts.boxes.back().text.toStdString();
    // A failure box: the name is a folder's.
    delete window;
    const std::string folder = file(name + ".d");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    prompts.boxes.clear();
    start();
    EXPECT_FALSE(window->openFile(folder));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.endsWith(shown + ".d")) << prompts.boxes[0].text.toStdString();
    // QTemporaryDir cannot remove names that are no UTF-8.
    ::rmdir(folder.c_str());
    ::unlink(file(name).c_str());
    for (const QString& text : {title(), window->tabWidget()->tabText(0), prompts.boxes[0].text})
        for (QChar c : text) {
            EXPECT_FALSE(c.unicode() < 0x20 && c != u'\n') << text.toStdString();
            EXPECT_FALSE(c.direction() == QChar::DirRLO || c.direction() == QChar::DirLRO) << text.toStdString();
        }
}

}  // namespace
