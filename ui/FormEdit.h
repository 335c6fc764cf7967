#pragma once

#include "store/Field.h"
#include "store/RecordLine.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
namespace Ui {
class TForm_Edit;
}

// The dialog in which one record's fields are typed, for one Add or one Edit.
class TForm_Edit : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    // Whether a row of the table already has this DBID (exact bytes); asked in add mode only.
    using IdTaken = std::function<bool(std::string_view id)>;

    TForm_Edit(Mode mode, IdTaken idTaken, QWidget* parent = nullptr);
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

    QLineEdit* box(trenvik::Field field) const;
    // Fills a box and remembers the bytes it was filled with.
    void keep(trenvik::Field field, std::string bytes);
    // Whether the box still shows what it was filled with.
    bool untouched(trenvik::Field field) const;
    // The box's text in code-page bytes; nothing when it holds what a store line cannot.
    std::optional<std::string> boxBytes(trenvik::Field field) const;

    std::unique_ptr<Ui::TForm_Edit> m_ui;
    Mode m_mode;
    IdTaken m_idTaken;
    std::array<QLineEdit*, trenvik::FieldCount> m_boxes{};
    std::array<std::string, trenvik::FieldCount> m_original;
};
