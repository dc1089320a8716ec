#pragma once

namespace sv {

/// Whether a query reports trigger volumes. UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace sv
