#pragma once

// Two short jobs on the loading thread's machinery: finishing the
// finalization of a chart database whose load was interrupted, and
// removing one cell with its updates from a chart database.

#include <string>

#include "chartinstall/chart_load_thread.h"

namespace chartinstall {

class FinalizeDBThread : public ChartLoadThread {
public:
    FinalizeDBThread(LoaderServices services, std::string logPath, std::string databaseFolder,
                     std::string databaseName);
    ~FinalizeDBThread() override;
    // Whether the kernel finalized the database.
    bool Succeeded() const { return succeeded_; }

protected:
    void Execute() override;

private:
    void Run();
    std::string databaseName_;
    std::string databaseFolder_;
    bool succeeded_ = false;
};

class DeleteDBCellThread : public ChartLoadThread {
public:
    DeleteDBCellThread(LoaderServices services, std::string logPath, std::string cellName, std::string databaseName);
    ~DeleteDBCellThread() override;
    bool Succeeded() const { return succeeded_; }

protected:
    void Execute() override;

private:
    void Run();
    std::string databaseName_;
    std::string cellName_;
    std::string label_ = "Cell not deleted";
    bool succeeded_ = false;
};

}  // namespace chartinstall
