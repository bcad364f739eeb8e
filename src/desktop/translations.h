// Qt's own texts (standard dialog buttons and titles) in Japanese: Qt does not load its
// translation by itself.
#pragma once

class QCoreApplication;

namespace cs {

// Installs Qt's Japanese translation from Qt's translations folder; false when it is missing.
bool installQtJapaneseTranslation(QCoreApplication& app);

} // namespace cs
