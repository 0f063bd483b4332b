# The BBS reads mail/mail.in; KEPSRV.CFG names MAIL.IN beside the server: the reply is
# appended where KEPSRV.CFG says, and the log says that FBB will not read it.
mkdir mail
printf 'callsign = N0BBS\nimport = %s/mail/mail.in\n' "$(pwd -P)" > fbb.conf
