#pragma once
// The desktop's own handling of files and folders: a folder opened in the user's file browser.
// Nothing is checked or reported: a folder that does not exist, or a desktop without a file
// browser, passes silently.

#include <QString>

namespace sarovend {

class Shell {
public:
    virtual ~Shell() = default;

    // Opens the folder (absolute, or relative to the working folder) in the file browser.
    virtual void openFolder(const QString& folder) = 0;
};

// Hands the folder to the desktop as a file URL, never as text through a command line.
class DesktopShell final : public Shell {
public:
    void openFolder(const QString& folder) override;
};

}  // namespace sarovend
