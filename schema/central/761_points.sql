-- Points of the shipper accounts. 포인트 holds the payout requests that reach the service from outside
-- the program (date, account, points asked for and the bank account to pay to); the program writes only
-- the payout date, the note, who saved them and when.
CREATE TABLE IF NOT EXISTS 포인트 (
  ID IDENTITY_PK,
  날짜 VARCHAR(10) NOT NULL DEFAULT '',
  아이디 VARCHAR(50) NOT NULL DEFAULT '',
  내용 VARCHAR(300),
  포인트 BIGINT NOT NULL DEFAULT 0,
  은행명 VARCHAR(100),
  계좌번호 VARCHAR(100),
  예금주 VARCHAR(100),
  지급일자 VARCHAR(10),
  비고 VARCHAR(300),
  처리자 VARCHAR(100),
  기록일자 VARCHAR(19)
);
CREATE INDEX IF NOT EXISTS ix_포인트_날짜 ON 포인트 (날짜);
CREATE INDEX IF NOT EXISTS ix_포인트_아이디 ON 포인트 (아이디, 날짜);

-- One account's point ledger: the points its orders earned and the payouts it asked for. rank counts
-- an account's rows from the newest (1) back, so the balance after a row is the sum over that row and
-- every row of a greater rank.
CREATE VIEW IF NOT EXISTS vw_포인트 AS
  SELECT ROW_NUMBER() OVER (PARTITION BY 아이디 ORDER BY 날짜 DESC, 순서 DESC, 키 DESC) AS rank,
         ID, gubun, 날짜, 아이디, 내용, 차량톤수, 운송료, 포인트
    FROM (SELECT CAST(NULL AS BIGINT) AS ID, '적립' AS gubun, substr(기록시간, 1, 10) AS 날짜,
                 작성아이디 AS 아이디, 상차지 || ' - ' || 하차지 AS 내용, 차량톤수, 후불 + 착불 AS 운송료,
                 포인트, 0 AS 순서, 일련번호 AS 키
            FROM 화물오더
           WHERE 포인트 <> 0 AND 화물취소 = 0
          UNION ALL
          SELECT ID, '지급', 날짜, 아이디, 내용, '', 0, -포인트, 1, CAST(ID AS VARCHAR(40))
            FROM 포인트) AS 원장;
