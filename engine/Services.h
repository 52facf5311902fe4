#pragma once
// Outside services behind interfaces, with local implementations. Nothing waits on them.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void reportEvent(const std::string& name,
                             const std::map<std::string, std::string>& parameters) = 0;
};

/// Appends one JSON object per line: {"event":..., "parameters":{...}, "time":...}. It is the
/// offline queue an uploader would send. An empty path keeps events in memory only.
class LocalAnalytics final : public Analytics {
  public:
    explicit LocalAnalytics(std::string path = {}, std::string appKey = {});
    void reportEvent(const std::string& name,
                     const std::map<std::string, std::string>& parameters) override;
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
    };
    const std::vector<Event>& events() const { return events_; }

  private:
    std::string path_;
    std::string appKey_;
    std::vector<Event> events_;
};

class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    virtual bool isInitialized() const = 0;
    /// Starts initialisation; `onComplete` runs when it has finished, successfully or not.
    virtual void initialize(std::function<void()> onComplete, std::function<void(bool)> onHide,
                            const std::string& authResponse) = 0;
    virtual void activateApp() = 0;
    virtual void logAppEvent(const std::string& name) = 0;
};

/// Initialises at once (or fails, when told to) and records every call.
class LocalSocialSdk final : public SocialSdk {
  public:
    void setFailInit(bool fail) { failInit_ = fail; }
    bool isInitialized() const override { return initialized_; }
    void initialize(std::function<void()> onComplete, std::function<void(bool)> onHide,
                    const std::string& authResponse) override;
    void activateApp() override { calls_.push_back("activateApp"); }
    void logAppEvent(const std::string& name) override { calls_.push_back("logAppEvent:" + name); }
    const std::vector<std::string>& calls() const { return calls_; }
    void setInitialized(bool on) { initialized_ = on; }

  private:
    bool initialized_ = false;
    bool failInit_ = false;
    std::vector<std::string> calls_;
};

class WebOpener {
  public:
    virtual ~WebOpener() = default;
    /// Opens a web address in the system browser. Only https addresses are opened.
    virtual void open(const std::string& url) = 0;
};

/// Records the addresses (headless and tests).
class RecordingWebOpener final : public WebOpener {
  public:
    void open(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace engine
