-- The program writes the registration time from its own clock; the server's clock is not a default.
ALTER TABLE 화주아이디 ALTER COLUMN 등록일시 DROP DEFAULT;
