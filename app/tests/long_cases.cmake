# The back end's gtest cases that take minutes (and their suites, where a
# suite is one test), each given a cost near its time on a busy machine:
# ctest starts the costliest first, and a fresh build has no timings of its
# own, so these would otherwise start wherever their program lists them and
# finish long after the rest. Read by ctest after the cases are discovered;
# a name no longer there is passed over.
set_tests_properties(
  LegacyChained.seasons_closed_one_after_another_carve_mountains_and_find_rivalries
  app_tests:LegacyChained
  PROPERTIES COST 300)
set_tests_properties(
  PreseasonRankings.a_creation_failing_in_the_rankings_leaves_no_save
  SeasonCloseMoves.a_failure_anywhere_in_the_offseason_moves_changes_nothing
  BuiltinBudgetStep.a_failure_anywhere_in_the_move_leaves_nothing_of_it
  app_tests:PreseasonRankings app_tests:SeasonCloseMoves app_tests:BuiltinBudgetStep
  PROPERTIES COST 100)
set_tests_properties(
  Sim.a_fault_at_any_statement_of_a_day_command_is_all_or_nothing
  LeadersCommands.a_season_of_the_built_in_league_live_then_frozen
  BuiltinSeasonRpiMoves.every_week_ranks_everyone_from_where_the_last_week_ended
  FrozenSeason.a_season_reads_the_same_live_frozen_and_after_the_prune
  SaveConnection.every_earlier_version_upgrades_to_the_fresh_schema
  app_tests:Sim app_tests:LeadersCommands app_tests:BuiltinSeasonRpiMoves app_tests:FrozenSeason
  app_tests:SaveConnection app_tests:OwnConnection
  PROPERTIES COST 50)
