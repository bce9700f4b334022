# velmora_fuzz_target(<name> DEPS <libraries>) for each reader.
