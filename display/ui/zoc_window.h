#pragma once

// "Zones Of Confidence": the CATZOC table as a word-wrapped grid; a click on
// a header or a cell with a note opens its explanation over the grid, the
// next click closes it.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace display::ui {

class TZocDlg : public QWidget {
public:
    explicit TZocDlg(QWidget* parent = nullptr);
    void Fill();
    // A press on a cell: opens its explanation, or closes an open one.
    void CellPressed(int column, int row);
    bool ExplanationShown() const { return info_->isVisible(); }
    QString Explanation() const { return info_->toPlainText(); }
    QTableWidget* Grid() { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* grid_;
    QPlainTextEdit* info_;
};

}  // namespace display::ui
