#include "controls/dialogstate.h"

#include "controls/heldtemporarydir.h"

#include <QSettings>

void keepDialogStateInThisProcess()
{
    static const HeldTemporaryDir folder;
    static const bool moved = [] {
        // Without a temporary folder the dialogs keep Qt's usual file: they still work.
        if (!folder.isValid())
            return false;
        for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        return true;
    }();
    Q_UNUSED(moved);
}
