-- The receipts and payments as the money screens list them: each row's amount as received or paid, and
-- the registered client or vehicle its party names (empty when the party is neither).
CREATE VIEW IF NOT EXISTS vw_회계목록 AS
  SELECT s.일련번호 AS 일련번호, s.날짜 AS 날짜, s.구분 AS 구분, s.메모 AS 메모,
         CASE WHEN s.구분 = 0 THEN s.금액 ELSE 0 END AS 수금액,
         CASE WHEN s.구분 <> 0 THEN s.금액 ELSE 0 END AS 출금액,
         s.거래처명 AS 회계거래처,
         coalesce((SELECT c.거래처명 FROM 거래처정보 c WHERE c.거래처명 = s.거래처명), '') AS 거래처명,
         coalesce((SELECT v.차량번호 FROM 차량정보 v WHERE v.차량번호 = s.거래처명), '') AS 차량번호
  FROM 수불자료 s;
