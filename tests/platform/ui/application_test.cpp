// The toolkit's own texts, which the file dialogs show, come in Japanese.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/ui/internal/window_object.h"

TEST(Application, ToolkitTextsAreJapanese) {
    uilayer::ensureApplication();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}
