#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QAbstractItemView;
class QWidget;
class TForm_Menu;

namespace trenvik::bench {

// Drives the program's windows as a user does, through their object names and clicks
// only, and tells when what the user waits for is over. Every step throws
// std::runtime_error when the program shows a message box or does not finish in time.
class SessionDriver final : public QObject {
public:
    // The start window over the store in storeFolder, shown and painted.
    explicit SessionDriver(const QString& storeFolder);
    ~SessionDriver() override;

    // データ編集, then the password typed and OK pressed. accepted runs as the prompt
    // accepts the password; returns once the list window has finished its first paint.
    void open(const QString& password, const std::function<void()>& accepted = {});
    // 保存; returns once the store file has been replaced.
    void save();
    // A click on a column's heading; returns once the list has painted the new order.
    void sortBy(int column);
    // Closes the list window; the start window is back.
    void closeList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& listWindow() const;
    QAbstractItemView& list() const;
    void answerModal();
    // Lets the program run until done() holds.
    void waitFor(const char* what, const std::function<bool()>& done);

    std::unique_ptr<TForm_Menu> m_menu;
    QTimer m_modalWatch;
    QString m_password;
    std::function<void()> m_accepted;
    QString m_refusal;
    int m_listPaints = 0;
};

} // namespace trenvik::bench
