// A desktop shell for tests: records what it is asked to open or start and answers `answer`.
// Constructing one installs it; the previous shell comes back when it is destroyed.
#pragma once

#include <QString>
#include <QStringList>

#include "runtime/media_launcher.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TRecordingShell : public TDesktopShell, public TFakeCallLog {
public:
    TRecordingShell() : install_(*this) {}
    bool OpenAddress(const QString &address) override
    {
        record("OpenAddress", address);
        return answer;
    }
    bool OpenDocument(const QString &path) override
    {
        record("OpenDocument", path);
        return answer;
    }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        record("StartProgram", program, arguments.join('|'));
        return answer;
    }
    bool answer = true;

private:
    DesktopShellSlot::Scoped install_;
};

} // namespace tamrie::test
