#pragma once

// The whole database side of the chart kernel in one include.

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/kernel_result.h"
#include "platform/chartkernel/kernel_services.h"
#include "platform/chartkernel/safety_navigation.h"
#include "platform/chartkernel/tide_calculators.h"
#include "platform/chartkernel/variant.h"
