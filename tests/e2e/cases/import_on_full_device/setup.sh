ln -sf /dev/full MAIL.IN
