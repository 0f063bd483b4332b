# A run that cannot answer (no database) says too that its import file is not the BBS's.
mkdir mail
printf 'callsign = N0BBS\nimport = %s/mail/mail.in\n' "$(pwd -P)" > fbb.conf
