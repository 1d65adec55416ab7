#pragma once

// The weather managers of the running program: the weather display manager
// and, made after it, the weather download manager. Start makes both and
// initialises the download, whose failure stays in its errorText for the
// weather window to show; Stop is the exit command's part: the download
// stores a request still pending and lets its data-centre control go. Both
// enter the program context while they run.

#include <filesystem>
#include <memory>

struct ProgramContext;
namespace weather {
class WeatherManager2;
}
namespace weatherdl {
class WeatherDLManager;
struct WeatherDLEnvironment;
}  // namespace weatherdl

class ProgramWeather {
public:
    explicit ProgramWeather(ProgramContext& context);
    ~ProgramWeather();
    ProgramWeather(const ProgramWeather&) = delete;
    ProgramWeather& operator=(const ProgramWeather&) = delete;

    // Once; a second call does nothing. The program folder holds the
    // "Weather" folder and the registry store with the workstation's system
    // id, which a new workstation is given here.
    void Start(const std::filesystem::path& programFolder);
    // For tests: the environment the download manager is made with.
    void Start(const weatherdl::WeatherDLEnvironment& environment);
    // Safe to call twice.
    void Stop();

    // Null before Start and after Stop.
    weatherdl::WeatherDLManager* download() { return download_.get(); }
    weather::WeatherManager2* display() { return display_.get(); }

private:
    ProgramContext& context_;
    std::unique_ptr<weather::WeatherManager2> display_;
    std::unique_ptr<weatherdl::WeatherDLManager> download_;
};
