// A main window whose dialogs are answered by a script, whose sound is recorded and whose
// microphone hears what the test plays into it, and the ways tests reach its controls: by object
// name, as assistive tools and the window's own wiring do.
#pragma once

#include "app/Unit1.h"
#include "controls/memo.h"
#include "controls/stringgrid.h"
#include "tests/support/recordingsound.h"
#include "tests/support/scriptedinput.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

struct FormFixture {
    ScriptedPrompts *prompts = new ScriptedPrompts;
    // The recording output, unless the fixture was given another.
    RecordingSound *sound = nullptr;
    ScriptedInput *input = new ScriptedInput;
    TForm1 form;

    FormFixture()
        : sound(new RecordingSound),
          form(std::unique_ptr<UserPrompts>(prompts), std::unique_ptr<sound::SoundOutput>(sound),
              std::unique_ptr<hearing::SoundInput>(input))
    {
    }
    explicit FormFixture(std::unique_ptr<sound::SoundOutput> output)
        : form(std::unique_ptr<UserPrompts>(prompts), std::move(output),
            std::unique_ptr<hearing::SoundInput>(input))
    {
    }

    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        return form.findChild<T *>(name);
    }
    Memo *memo() const { return control<Memo>(QStringLiteral("Memo1")); }
    StringGrid *grid() const { return control<StringGrid>(QStringLiteral("SG1")); }

    // Shows the window and waits until it has the focus; false when it never does.
    bool showActive()
    {
        form.show();
        // An X server with no window manager gives the focus to no window by itself.
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    void trigger(const char *action) const
    {
        control<QAction>(QString::fromLatin1(action))->trigger();
    }
    void click(const char *button) const
    {
        QTest::mouseClick(control<QAbstractButton>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // The centre of a chart cell, in the grid viewport's coordinates.
    QPoint cellCenter(int column, int row) const
    {
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    // A press and release on a chart cell, spaced from any earlier click so that it never
    // makes a double-click.
    void clickCell(int column, int row) const
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCenter(column, row), 1000);
    }
};
