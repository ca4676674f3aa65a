#pragma once

namespace kelo::platform {

// The requests the module makes of the platform around it: its look at start-up and the
// dismissal of its whole view. Each may throw; callers treat every request as best effort.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;

    // Upright portrait only.
    virtual void lockPortrait() = 0;
    virtual void setStatusBarTransparent() = 0;
    // Dismisses the module's screen stack; control goes back to the host.
    virtual void closeScreenStack() = 0;
};

// For platforms with none of these notions (a desktop window, a test).
class NullAppPlatform final : public AppPlatform {
public:
    void lockPortrait() override {}
    void setStatusBarTransparent() override {}
    void closeScreenStack() override {}
};

} // namespace kelo::platform
