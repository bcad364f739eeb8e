#include "application.h"

#include "desktop/prompts.h"
#include "desktop/qtprompts.h"
#include "desktop/translations.h"
#include "render/fontsubstitution.h"

#include <QIcon>
#include <exception>

namespace cs {

CardScriberApplication::CardScriberApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("cardscriber"));
    installQtJapaneseTranslation(*this);
    applyApplicationLook();
}

bool CardScriberApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        if (prompts_)
            prompts_->applicationError(QString::fromLocal8Bit(fault.what()));
    }
    return false;
}

void applyApplicationLook()
{
    installJapaneseFontSubstitutes();
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    QApplication::setFont(font);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

} // namespace cs
