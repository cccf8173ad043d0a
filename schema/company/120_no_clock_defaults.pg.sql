-- The program writes the installation date from its own clock; the server's clock is not a default.
ALTER TABLE 거래처정보 ALTER COLUMN 설치일자 DROP DEFAULT;
