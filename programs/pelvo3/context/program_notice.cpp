#include "programs/pelvo3/context/program_notice.h"

#include <QMessageBox>

#include <cstdio>

namespace pelvo3 {

void ShowNotice(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "pelvo3 notice: %s: %s\n", caption.c_str(), text.c_str());
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setModal(false);
    box->show();
}

}  // namespace pelvo3
