// The copy-configuration dialog: copies the active project under a new name, the name
// checked as the new-configuration dialog checks it; the copy becomes active.
#pragma once

#include "common/UDialog_Base.h"

#include <QLineEdit>

namespace Forms {
class TFCopy_Project : public UComon::TDialog_Base {
    Q_OBJECT
public:
    explicit TFCopy_Project(QWidget* parent = nullptr);
    void Set_Lang();
    void FormShow();
    void Btn_OKClick();

    QLabel* L_Source;      // "Configuration to copy:"
    QLabel* L_Source_Name; // the active project
    QLabel* Label1;        // "Name of the copy"
    QLineEdit* E_Copy_Name;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace Forms
