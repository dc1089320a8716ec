#pragma once
// The ambulance jobs' content: `jobs/jobs.json`, and for every map of maps.json its `jobs/<Map>/`
// folder: sets.json and every job it names, each read and checked by the jobs' own reader, then held
// against the map's places and streets (every place there, every drive on streets the spawn reaches,
// every walk a short one, the stretcher's obstacles clear of the patients). A job file in no set is a
// problem too.

#include "ContentCheck.h"

namespace sv {

void CheckJobsContent(ContentCheckContext& context);

}  // namespace sv
