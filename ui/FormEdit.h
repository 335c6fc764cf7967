#pragma once

#include "RecordLine.h"

#include <QDialog>

#include <array>
#include <memory>

class QLineEdit;
namespace Ui {
class TForm_Edit;
}

// The dialog in which one record's fields are typed, for one Add or one Edit.
class TForm_Edit : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    explicit TForm_Edit(Mode mode, QWidget* parent = nullptr);
    ~TForm_Edit() override;

    // The eight boxes as code-page bytes; valid after the dialog closed with OK.
    trenvik::RecordFields record() const;
    // Fills the boxes from a row; a field the row lacks shows empty.
    void setRecord(const trenvik::RecordFields& fields);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void FormShow();
    void Edit_DBIDChange();
    void Button_OKClick();

private:
    void refuse(QLineEdit* box, const QString& message);
    std::array<QLineEdit*, 8> boxes() const;

    std::unique_ptr<Ui::TForm_Edit> m_ui;
    Mode m_mode;
};
