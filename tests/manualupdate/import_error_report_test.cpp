#include "manualupdate/import_error_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

TEST(ImportErrorReport, ShowsTheErrorsAndAnswersWithTheButtonPressed) {
    manualupdate::TFormCCErrorReport window;
    window.EnableButtons(true, true);
    window.SetMessage("Chart: GB100001.000\nCritical Errors found:\nGB100001.000: no data set record");
    window.show();
    const QImage image = window.grab().toImage();
    QDir().mkpath(MANUALUPDATE_PNG_DIR);
    image.save(QStringLiteral(MANUALUPDATE_PNG_DIR "/import_error_report.png"));
    EXPECT_GT(image.width(), 300);
    EXPECT_TRUE(window.MemoCCError->toPlainText().startsWith("Chart: GB100001.000"));
    window.hide();

    struct Case {
        QPushButton* button;
        int answer;
    } cases[] = {{window.BtnCCErrorContinue, 1}, {window.BtnCCErrorSkip, 2}, {window.BtnCCErrorStop, 3}};
    for (const Case& c : cases) {
        QTimer::singleShot(0, c.button, &QPushButton::click);
        EXPECT_EQ(window.Ask("Critical Errors found"), c.answer);
    }
    QTimer::singleShot(0, &window, &QDialog::reject);  // Escape or the window's close box
    EXPECT_EQ(window.Ask("Critical Errors found"), 2);

    // The kernel's stop leaves only Stop.
    window.EnableButtons(false, false);
    EXPECT_FALSE(window.BtnCCErrorContinue->isEnabled());
    EXPECT_FALSE(window.BtnCCErrorSkip->isEnabled());
    EXPECT_TRUE(window.BtnCCErrorStop->isEnabled());
}
