#pragma once

#include "RecordLine.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <string>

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
    static constexpr std::size_t DbidBox = 0;
    static constexpr std::size_t CountBox = 6;
    static constexpr std::size_t HostNameBox = 7;

    std::array<QLineEdit*, 8> boxes() const;
    // Fills a box and remembers the bytes it was filled with.
    void keep(std::size_t box, std::string bytes);
    // Whether the box still shows what it was filled with.
    bool untouched(std::size_t box) const;
    // The box's text in code-page bytes; nothing when it holds what a store line cannot.
    std::optional<std::string> boxBytes(std::size_t box) const;

    std::unique_ptr<Ui::TForm_Edit> m_ui;
    Mode m_mode;
    std::array<std::string, 8> m_original;
};
