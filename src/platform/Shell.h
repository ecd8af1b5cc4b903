#pragma once
// The desktop's own handling of files and folders: a folder opened in the user's file browser,
// a file opened with the program the desktop has for its type. Nothing is checked or reported: a folder that does not
// exist, or a desktop without a file browser, passes silently.

#include <QString>

namespace sarovend {

class Shell {
public:
    virtual ~Shell() = default;

    // Opens the folder (absolute, or relative to the working folder) in the file browser.
    virtual void openFolder(const QString& folder) = 0;
    // Opens the file (absolute, or relative to the working folder) with the desktop's program
    // for it.
    virtual void openFile(const QString& file) = 0;
};

// Hands the folder or file to the desktop as a file URL, never as text through a command line.
class DesktopShell final : public Shell {
public:
    void openFolder(const QString& folder) override;
    void openFile(const QString& file) override;
};

}  // namespace sarovend
