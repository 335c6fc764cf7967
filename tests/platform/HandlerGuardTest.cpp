#include "HandlerGuard.h"
#include "AppMessage.h"
#include "ModalScript.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace trenvik;

namespace {

TEST(HandlerGuardTest, AnErrorEscapingAHandlerIsShownAndTheProgramCarriesOn) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        RunGuarded([&] {
            ++clicks;
            throw std::runtime_error("BZ_DATA_ERROR");
        });
    });
    button.show();
    QString title;
    ModalScript script;
    script.then([&](QWidget* box) { title = box->windowTitle(); }).then(script.answer()).then(script.answer());
    // The first step only looks; the box is still open for the second.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(title, ApplicationTitle);
    EXPECT_EQ(script.messages(), (QStringList{"BZ_DATA_ERROR", "BZ_DATA_ERROR"}));
}

} // namespace
