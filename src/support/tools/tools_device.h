#pragma once

// Window orientation and system overlay requests. A desktop guest screen is always landscape
// and has no status bar, so both requests only record that they were made.
class ToolsDevice {
public:
    void lockScreenLandscape();
    void setStatusBarDark();

    bool landscapeLocked() const { return m_landscapeLocked; }
    bool statusBarDark() const { return m_statusBarDark; }

private:
    bool m_landscapeLocked = false;
    bool m_statusBarDark = false;
};
