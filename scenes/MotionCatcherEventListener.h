// Mire::MotionCatcherEventListener: how catchers report to whoever scripts them (a playable scene, a
// hidden-object container). The first argument is always the catcher's name; the close-up variants
// replace the plain ones for catchers inside a close-up. All empty by default; never owned by a catcher.
#pragma once

#include <string>

namespace Mire {

class MotionCatcherEventListener {
public:
    virtual ~MotionCatcherEventListener() = default;
    virtual void OnCatcherHover(const std::string &name, bool on) { (void)name, (void)on; }
    virtual void OnCatcherClick(const std::string &name, bool success) { (void)name, (void)success; }
    virtual void OnCatcherDrag(const std::string &name, float progress) { (void)name, (void)progress; }
    virtual void OnCloseUpCatcherHover(const std::string &name, bool on) { (void)name, (void)on; }
    virtual void OnCloseUpCatcherClick(const std::string &name, bool success) { (void)name, (void)success; }
    virtual void OnCloseUpCatcherDrag(const std::string &name, float progress) { (void)name, (void)progress; }
    virtual void OnCatcherEnter(const std::string &name) { (void)name; }
    virtual void OnCatcherLeave(const std::string &name) { (void)name; }
    virtual void OnCloseUpCatcherEnter(const std::string &name) { (void)name; }
    virtual void OnCloseUpCatcherLeave(const std::string &name) { (void)name; }
};

} // namespace Mire
