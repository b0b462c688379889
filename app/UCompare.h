// The compare window: what differs between the active configuration and another
// one, or the configuration last sent to the converter, field by field.
#pragma once

#include "common/UDialog_Base.h"

#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

namespace Forms {
class TFCompare : public UComon::TDialog_Base {
    Q_OBJECT
public:
    explicit TFCompare(QWidget* parent = nullptr);
    void Set_Lang();
    void FormShow();
    // Compares the active project with the choice made and lists the differences.
    void Btn_CompareClick();

    QRadioButton* RB_Project;
    QListWidget* ListBox_Projects;
    QRadioButton* RB_Last_Sent;
    QLabel* L_Result;
    QListWidget* ListBox_Diff;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Show_Result(const QString& head, const QStringList& lines);
};

} // namespace Forms
