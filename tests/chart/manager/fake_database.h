#pragma once
// A chart database class for the manager tests: a real kernel database
// behind it, with supplementary products of a table and, on request, without
// its secondary interface (an opening that fails late). Registered in place
// of the kernel's database class while a test holds a FakeDatabaseScope.
#include <map>
#include <string>

#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

struct FakeDatabaseSettings {
    bool noSecondary = false;
    // database name -> product code -> state bit 0
    std::map<std::string, std::map<int32_t, int32_t>> products;
    int live = 0;  // fake databases alive
};

FakeDatabaseSettings& FakeSettings();

class FakeDatabaseScope {
public:
    FakeDatabaseScope();
    ~FakeDatabaseScope();
};
